// The editor: prompts and answers on the command line, selection sets,
// coordinate systems, system variables, host commands and result buffers.
//
// Answers come from the session's input source (platform/host/input.h), one
// line each, and are echoed to the transcript after their prompt:
//   - a point: "x,y" or "x,y,z" in the current UCS (a relative "@dx,dy" from
//     the base point where there is one);
//   - Enter: an empty line (RTNONE where input may be empty, else asks again);
//   - Escape: "ESC" (any case), or the end of input: RTCAN;
//   - a selection set: points, "W x1,y1 x2,y2", "C x1,y1 x2,y2" or "ALL",
//     one per line, ended by an empty line;
//   - the colour dialog: a colour index 0..256, or "ESC".
// An answer that cannot be read prints "\nInvalid point." (or a similar
// message) and asks again; after a bounded number of failed tries the
// prompt gives RTERROR, so a bad script can never loop forever.
#ifndef RIRUDIR_PLATFORM_HOST_EDITOR_H_
#define RIRUDIR_PLATFORM_HOST_EDITOR_H_

#include <cstdint>

#include "platform/host/dbcore.h"

// Result codes of editor functions and result-buffer types.
#define RTNONE 5000
#define RTREAL 5001
#define RTPOINT 5002
#define RTSHORT 5003
#define RTANG 5004
#define RTSTR 5005
#define RTENAME 5006
#define RTPICKS 5007
#define RTORINT 5008
#define RT3DPOINT 5009
#define RTLONG 5010
#define RTVOID 5014
#define RTLB 5016
#define RTLE 5017
#define RTDOTE 5018
#define RTNIL 5019
#define RTDXF0 5020
#define RTT 5021
#define RTRESBUF 5023
#define RTNORM 5100
#define RTERROR (-5001)
#define RTCAN (-5002)
#define RTREJ (-5003)
#define RTFAIL (-5004)
#define RTKWORD (-5005)
#define RTINPUT (-5006)

using ads_real = double;
using ads_point = ads_real[3];
using ads_name = std::int64_t[2];
using ads_matrix = ads_real[4][4];

enum { X = 0, Y = 1, Z = 2 };

// A result buffer: one typed value in a linked list. Strings are owned by
// the buffer (allocated with new[]) and freed by zcutRelRb.
struct resbuf {
  resbuf* rbnext = nullptr;
  short restype = RTNONE;
  union ads_u_val {
    ads_real rreal;
    ads_point rpoint;
    short rint;
    char* rstring;
    std::int32_t rlong;
    std::int64_t mnLongPtr;
    ads_name rlname;
  } resval{};
};

// A new zero-filled buffer of `type`; release with zcutRelRb.
resbuf* zcutNewRb(int type);
// Frees the whole list starting at `rb` (strings included). RTNORM.
int zcutRelRb(resbuf* rb);
// A list of buffers from (type, value) pairs ended by 0 or RTNONE: RTSTR
// and RTDXF0/group codes 0-9 take const char*, RTREAL/RTANG and group codes
// 10-59 doubles (points take a const double*), RTSHORT and 60-79 int,
// RTLONG int32, RTPOINT/RT3DPOINT const double*. Null on an unknown type.
resbuf* zcutBuildList(int rtype, ...);

// Prints to the command line (the transcript) with printf formatting;
// returns the number of bytes printed.
int zcutPrintf(const char* format, ...);
// Angle of the line from pt1 to pt2 in the XY plane, in [0, 2*pi).
double zcutAngle(const ads_point pt1, const ads_point pt2);
double zcutDistance(const ads_point pt1, const ads_point pt2);
void zcutPolar(const ads_point pt, double angle, double dist, ads_point result);

// Asks for a point. `base` (may be null) is the rubber band's base point,
// in the current UCS. RTNORM with `result` in the current UCS; RTNONE for
// Enter; RTCAN for Escape or the end of input; RTERROR after repeated
// unreadable answers. `result` is untouched unless RTNORM.
int zcedGetPoint(const ads_point base, const char* prompt, ads_point result);
// Asks for a real number ("Enter" gives RTNONE).
int zcedGetReal(const char* prompt, ads_real* result);
int zcedGetInt(const char* prompt, int* result);
// Asks for a text; an empty line is an empty text (RTNORM).
int zcedGetString(int allowSpaces, const char* prompt, char* result, std::size_t bufferSize);

// Asks for one entity by a picked point ("x,y" in the current UCS): the
// entity of model space nearest to it within the pick box (PICKBOX pixels
// at the current view's scale; see zchost::PickBoxSize), the latest created
// winning a tie; entities on frozen layers are skipped. RTNORM with
// `entity` and `pickPoint` (current UCS); RTERROR when nothing lies there
// (nothing is printed); RTCAN on Escape/end of input; RTNONE on Enter.
int zcedEntSel(const char* prompt, ads_name entity, ads_point pickPoint);

// Builds a selection set of model-space entities.
//   mode null: interactive (prompt "\nSelect objects: ");
//   "X" or "_X": every entity; "W"/"_W": inside the window pt1-pt2;
//   "C"/"_C": inside or crossing it; "_:S": one pick, interactive.
//   pt1, pt2 are const double* (ads_point) in the current UCS for W and C;
//   the window is the world box holding that UCS rectangle, and an entity
//   is inside when its extents are (W), or also when it crosses the box (C).
// `filter` keeps entities whose every (group, value) pair matches: 0 the
// entity type ("LINE", "LWPOLYLINE", "POINT", "MTEXT", "HATCH", "LEADER",
// "ARC", "CIRCLE", "POLYLINE"; comma lists and * wildcards; any case), 8 the
// layer name, 62 the colour index. RTNORM with a non-empty set; RTERROR for
// an empty result (nothing to free); RTCAN on Escape/end of input. Erased
// entities are never selected.
int zcedSSGet(const char* mode, const void* pt1, const void* pt2, const resbuf* filter,
              ads_name ss);
// Number of entities in the set; RTERROR for an unknown set.
int zcedSSLength(const ads_name ss, std::int32_t* length);
// The i-th entity's name; RTERROR past the end or for an unknown set.
int zcedSSName(const ads_name ss, std::int32_t i, ads_name entity);
// Releases the set; RTERROR for an unknown or already freed set.
int zcedSSFree(const ads_name ss);

// Converts between entity names and ids. An erased entity still converts
// (its id is erased, so opening it fails).
Zcad::ErrorStatus zcdbGetObjectId(ZcDbObjectId& id, const ads_name entity);
Zcad::ErrorStatus zcdbGetAdsName(ads_name entity, ZcDbObjectId id);

// Converts `point` between coordinate systems given as RTSHORT buffers:
// 0 world, 1 the current UCS (2 and 3, display systems, count as world
// here). With `displacement` non-zero the point is a vector (no
// translation). RTNORM; RTERROR for a bad system code.
int zcedTrans(const ads_point point, const resbuf* from, const resbuf* to, int displacement,
              ads_point result);

// Reads the system variable `name` (any case) into `result`: reals as
// RTREAL, integers RTSHORT, texts RTSTR (a new string the caller frees
// with delete[] or zcutRelRb of a buffer it allocated), points RT3DPOINT.
// RTNORM; RTERROR for an unknown name (result untouched).
int zcedGetVar(const char* name, resbuf* result);
// Sets the system variable; RTERROR for an unknown name, a read-only one or
// a value of the wrong type or range.
int zcedSetVar(const char* name, const resbuf* value);

// The colour dialog: reads one answer line, a colour index 0..256 (0 and
// 256, by block and by layer, only with `allowMetaColor`), or "ESC".
// `currentLayerColor` is the colour shown for by layer. Returns 1 with
// `color` set when confirmed; 0 when cancelled (colour untouched).
int zcedSetColorDialog(int& color, bool allowMetaColor, int currentLayerColor);

// Runs a host command from (type, value) pairs ended by RTNONE (or 0):
// RTSTR const char*, RTREAL double, RTSHORT int, RTPOINT/RT3DPOINT
// const double*. The first string is the command name (a leading "_" or
// "." is ignored); each further argument is one answer token, never split
// again. Host commands: REGEN, ZOOM (_W p1 p2, _E), UCS (_O p, _W or World,
// _P), MENULOAD path, MENUUNLOAD group, REDRAW. Points are read in the
// current UCS. Returns RTNORM; RTERROR for an unknown command or a bad
// argument (a message is printed); RTCAN when an answer is missing.
int zcedCommand(int rtype, ...);
// The same over a result-buffer list.
int zcedCmd(const resbuf* args);

// True when a menu group of that name (any case) is loaded.
bool zcedIsMenuGroupLoaded(const char* groupName);

#endif  // RIRUDIR_PLATFORM_HOST_EDITOR_H_
