// Read-only views of the working drawing's symbol tables and system
// variables, the loading of missing linetypes, the current text height and
// the host's colour picker. None of these shows a message: a table that
// cannot be opened gives an empty result.
#ifndef RIRUDIR_CAD_SYMBOL_TABLES_H_
#define RIRUDIR_CAD_SYMBOL_TABLES_H_

#include <cstdint>
#include <string>

#include "platform/host/zcad.h"
#include "platform/window/afx_core.h"

// Appends the name of every layer to `names`, in table order, erased records
// skipped. The array is not cleared first.
void ListLayerNames(CStringArray& names);

// Appends the name of every linetype to `names`, in table order.
void ListLinetypeNames(CStringArray& names);

// Loads the linetype `name` from the host's linetype file "zwcad.lin" when the
// drawing has none of that name; a name already present never touches the
// file. A name the file does not define stays missing.
void EnsureLinetypeLoaded(const std::string& name);

// Makes the layer `name` (colour 7, the continuous linetype) when the
// drawing has none of that name. kRefused when the name is empty or one the
// host refuses, or the table cannot be changed.
enum class LayerEnsured { kPresent, kMade, kRefused };
LayerEnsured EnsureLayer(const std::string& name);

// Looks the layer `name` up. On Zcad::eOk `record` is the layer record open
// for read and the caller closes it; on any other status `record` is null.
Zcad::ErrorStatus OpenLayerRecord(const std::string& name, ZcDbLayerTableRecord*& record);

// The host's system variable `name` as a real, or 0.0 when the host does not
// answer with a real.
double GetSysVarReal(const std::string& name);

// The host's system variable `name` as a text, or "" when the host does not
// answer with a text.
std::string GetSysVarString(const std::string& name);

// The text style `name` open for read (the caller closes it), or null when
// the style table cannot be opened or has no such style.
ZcDbTextStyleTableRecord* OpenTextStyleRecord(const std::string& name);

// The current text height: the fixed height of the current text style
// ("TextStyle") when it is greater than 0, else the "TextSize" variable.
double GetTextSize();

// Shows the host's colour dialog with `current` preselected (0 when current
// is 0 or less). Returns the chosen index, or `current` unchanged on cancel.
int PickColorIndex(int current);

// The host palette's colour of `index` as red + green * 256 + blue * 65536.
std::uint32_t ColorIndexToRgb(int index);

#endif  // RIRUDIR_CAD_SYMBOL_TABLES_H_
