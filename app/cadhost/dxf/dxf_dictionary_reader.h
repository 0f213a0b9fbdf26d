// Reading back what dxf_dictionary_writer.h writes: the dictionaries and
// records of typed values entered in a DXF file's root dictionary become the
// working drawing's, under its named objects dictionary, and the reactors
// of the entities read link them to those objects again.
//
// Only dictionaries that hold nothing but records and such dictionaries are
// taken, and only records whose every group reads as a value of its code (a
// record that does not read is left out of its dictionary alone);
// the CAD program's own dictionaries (names beginning with "ACAD_" or
// "AcDb"), any object one of those names, and anything else stay kept as
// read (dxf_kept.h).
#ifndef RIRUDIR_APP_CADHOST_DXF_DXF_DICTIONARY_READER_H_
#define RIRUDIR_APP_CADHOST_DXF_DXF_DICTIONARY_READER_H_

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/cadhost/dxf/dxf_kept.h"
#include "app/cadhost/dxf/dxf_scan.h"
#include "platform/host/zcad.h"

namespace cadhost {

// True when the entity record `record` has a "102 {ACAD_REACTORS" group.
bool HasReactors(const DxfRecord& record);

class DictionaryReader {
 public:
  // The code page text values are read in (from the file's header).
  void SetCodePage(DxfCodePage page) { page_ = page; }
  // An entity record: its reactors are noted by its handle.
  void Entity(const DxfRecord& record);
  // An object record, in file order (the first is the root dictionary).
  void Object(const DxfRecord& record);

  // Once the file is read and the kept objects settled: makes the objects
  // taken, takes them out of `kept`, links the entities (found by their
  // file handle with `entity`) to them, and gives each record's handle
  // values the ids of the objects or entities they name (null for none).
  void Import(DxfKept& kept, const std::function<ZcDbObjectId(std::uint64_t)>& entity);
  // The names of the records Import left out of a dictionary it took, as
  // they do not read; each stays kept as read.
  const std::vector<std::string>& LeftOut() const { return left_out_; }

 private:
  struct Parsed {
    std::string type;                                            // DICTIONARY or XRECORD
    std::vector<std::pair<std::string, std::uint64_t>> entries;  // a dictionary's
    // A record's values, handle values null until Import resolves them
    // from `handles`: the file's handle of each handle value, in order.
    ZcDbTypedValueList values;
    std::vector<std::uint64_t> handles;
    bool readable = true;
  };
  bool Takes(std::uint64_t handle, int depth) const;
  void Make(const std::string& name, std::uint64_t handle, const ZcDbObjectId& parent,
            std::map<std::uint64_t, ZcDbObjectId>& made);

  DxfCodePage page_ = DxfCodePage::kWindows1252;
  bool root_seen_ = false;
  bool has_root_ = false;          // the first object is a dictionary
  std::uint64_t root_handle_ = 0;  // its handle
  std::vector<std::pair<std::string, std::uint64_t>> root_entries_;
  std::map<std::uint64_t, Parsed> objects_;
  std::set<std::uint64_t> program_;  // named by the program's entries, at any depth
  std::map<std::uint64_t, std::vector<std::uint64_t>> reactors_;  // by entity handle
  std::vector<std::string> left_out_;
};

}  // namespace cadhost

#endif  // RIRUDIR_APP_CADHOST_DXF_DXF_DICTIONARY_READER_H_
