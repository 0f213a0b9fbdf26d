#include <dxflib/dl_dxf.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "app/cadhost/dxf/dxf.h"
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

#include "app/cadhost/dxf/dxf_angle.h"
#include "app/cadhost/dxf/dxf_as_written.h"
#include "app/cadhost/dxf/dxf_builder.h"
#include "app/cadhost/dxf/dxf_dictionary_reader.h"
#include "app/cadhost/dxf/dxf_entity_writer.h"
#include "app/cadhost/dxf/dxf_kept.h"
#include "app/cadhost/dxf/dxf_output.h"
#include "app/cadhost/dxf/dxf_scan.h"
#include "app/cadhost/dxf/dxf_text.h"
#include "app/cadhost/dxf/hatch_edges.h"
#include "platform/host/zcad.h"

namespace cadhost {
namespace {

// The header variables the writer writes itself.
bool WrittenVariable(std::string_view name) {
  for (std::string_view written :
       {"$ACADVER", "$DWGCODEPAGE", "$INSBASE", "$EXTMIN", "$EXTMAX", "$LIMMIN", "$LIMMAX",
        "$LTSCALE", "$TEXTSIZE", "$TEXTSTYLE", "$CLAYER", "$CELTYPE", "$DIMSCALE", "$DIMASZ",
        "$PDMODE", "$PDSIZE", "$MEASUREMENT", "$HANDSEED"}) {
    if (name == written) return true;
  }
  return false;
}

// A table's name without the spaces around it.
std::string_view TrimmedName(std::string_view name) {
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  return name;
}

bool IsSimpleKind(std::string_view type) {
  return type == "LINE" || type == "POINT" || type == "CIRCLE" || type == "ARC" ||
         type == "LWPOLYLINE";
}

// Entity kinds the library reads for the host.
bool IsLibraryKind(std::string_view type) {
  return type == "POLYLINE" || type == "MTEXT" || type == "TEXT" || type == "HATCH" ||
         type == "LEADER";
}

// Entity kinds whose geometry lies in their object coordinate system.
bool IsPlanarKind(std::string_view type) {
  return type == "CIRCLE" || type == "ARC" || type == "LWPOLYLINE" || type == "POLYLINE" ||
         type == "TEXT" || type == "MTEXT" || type == "HATCH";
}

// Whether plain vertices are read without the library (SetDxfLibraryVertices).
bool g_plain_vertices = true;

class Reader {
 public:
  Reader(DxfScanner& scanner, DxfKept& kept, const std::string& path)
      : scanner_(scanner), kept_(kept), builder_(kept.code_page, kept), path_(path) {}

  // Reads the file: one thread scans it and reads the simple entities,
  // the calling thread builds the drawing from them and from the rest of
  // the records, in file order.
  bool Run(std::string* error, std::string* warning) {
    std::exception_ptr failure;
    std::thread producer([this, &failure] {
      try {
        Produce();
      } catch (...) {
        failure = std::current_exception();
      }
      queue_.Close();
    });
    try {
      Consume();
    } catch (...) {
      queue_.Abandon();
      producer.join();
      throw;
    }
    producer.join();
    if (failure != nullptr) std::rethrow_exception(failure);
    return Finish(error, warning);
  }

 private:
  // What the scanning thread hands on, in file order: a record, a simple
  // entity read, a simple entity refused, a name the simple entities that
  // follow refer to by its number, the record of the simple entity that
  // follows when its reactors are to be noted, or its text when it is to be
  // kept (a group the model does not hold).
  // A batch keeps each kind in a list of its own, so that an item takes
  // only the room of its kind; the lists keep their elements (and their
  // room) from batch to batch.
  struct Batch {
    enum Kind : std::uint32_t { kRecord, kSimple, kRefused, kName, kLinks, kKeptRecord };
    struct Item {
      Kind kind;
      std::uint32_t index;  // in the list of its kind
    };
    struct Record {
      std::string section;
      DxfRecord record;
    };
    template <typename T>
    struct List {
      std::vector<T> items;
      std::size_t used = 0;
      T& Next() {
        if (used == items.size()) items.emplace_back();
        return items[used++];
      }
    };
    std::vector<Item> order;
    List<Record> records;
    List<DxfSimple> simples;
    List<std::string> names;

    // Adds an item of `kind` to the order, held in `list`.
    template <typename T>
    T& Add(Kind kind, List<T>& list) {
      order.push_back({kind, static_cast<std::uint32_t>(list.used)});
      return list.Next();
    }
    void Clear() {
      order.clear();
      records.used = simples.used = names.used = 0;
    }
  };

  // Batches of items between the two threads; at most a few wait, so the
  // scan runs no further ahead than that. A thread that waits is woken
  // only when there is something for it: the scan once the queue is half
  // empty again, so the two do not wake each other batch by batch.
  class Queue {
   public:
    // The batches the threads use are made here, on the thread that opens
    // the file (and frees them): their room is then given back with the
    // rest of that thread's when the reading is over.
    Queue() {
      for (std::size_t i = 0; i < kWaiting + 2; ++i) {
        Batch& batch = spare_.emplace_back();
        batch.order.reserve(kBatch);
        batch.simples.items.reserve(kBatch);
      }
    }
    // A batch to fill first.
    Batch Spare() {
      std::lock_guard<std::mutex> lock(mutex_);
      Batch batch = std::move(spare_.back());
      spare_.pop_back();
      return batch;
    }
    // Hands on a full batch (waiting while the queue is full) and returns
    // an empty one to fill; false once the consumer is gone.
    bool Push(Batch& batch) {
      std::unique_lock<std::mutex> lock(mutex_);
      if (full_.size() >= kWaiting && !abandoned_) {
        producer_waits_ = true;
        producer_.wait(lock, [&] { return full_.size() <= kWaiting / 2 || abandoned_; });
        producer_waits_ = false;
      }
      if (abandoned_) return false;
      full_.push_back(std::move(batch));
      if (!spare_.empty()) {
        batch = std::move(spare_.back());
        spare_.pop_back();
      } else {
        batch = Batch();
      }
      batch.Clear();
      if (consumer_waits_) consumer_.notify_one();
      return true;
    }
    // The next batch into *batch (whose items go back for reuse); false at
    // the end.
    bool Pop(Batch* batch) {
      std::unique_lock<std::mutex> lock(mutex_);
      if (!batch->order.empty() || batch->order.capacity() > 0) spare_.push_back(std::move(*batch));
      if (full_.empty() && !closed_) {
        consumer_waits_ = true;
        consumer_.wait(lock, [&] { return !full_.empty() || closed_; });
        consumer_waits_ = false;
      }
      if (full_.empty()) return false;
      *batch = std::move(full_.front());
      full_.pop_front();
      if (producer_waits_ && full_.size() <= kWaiting / 2) producer_.notify_one();
      return true;
    }
    void Close() {
      std::lock_guard<std::mutex> lock(mutex_);
      closed_ = true;
      consumer_.notify_all();
    }
    void Abandon() {
      std::lock_guard<std::mutex> lock(mutex_);
      abandoned_ = true;
      producer_.notify_all();
    }

   private:
    static constexpr std::size_t kWaiting = 4;
    std::mutex mutex_;
    std::condition_variable producer_, consumer_;
    bool producer_waits_ = false, consumer_waits_ = false;
    std::deque<Batch> full_;
    std::vector<Batch> spare_;
    bool closed_ = false, abandoned_ = false;
  };
  static constexpr std::size_t kBatch = 1024;

  void Produce() {
    Batch batch = queue_.Spare();
    auto hand_on = [&] {
      bool pushed = queue_.Push(batch);
      batch.Clear();
      return pushed;
    };
    DxfRecord record;
    std::string section;
    std::vector<std::string> new_names;
    while (scanner_.Next(&record, &section)) {
      if (batch.order.size() >= kBatch && !hand_on()) return;
      if (section == "ENTITIES" && IsSimpleKind(record.type())) {
        new_names.clear();
        Parsed parsed = Parse(record, parsed_, new_names);
        // Names numbered are handed on even for an entity not read here, so
        // that both threads number them alike.
        for (std::string& name : new_names) batch.Add(Batch::kName, batch.names) = std::move(name);
        if (parsed != Parsed::kNotSimple) {
          // An entity linked by reactors is read as any other; its record
          // goes ahead of it for its links to be noted.
          if (parsed == Parsed::kRead && HasReactors(record)) {
            Batch::Record& links = batch.Add(Batch::kLinks, batch.records);
            links.section = section;
            links.record = record;
          }
          // A record to keep goes just before its entity.
          if (parsed == Parsed::kRead && parsed_.keep_record)
            batch.Add(Batch::kKeptRecord, batch.names) = record.Text();
          Batch::Kind kind = parsed == Parsed::kRead ? Batch::kSimple : Batch::kRefused;
          std::swap(batch.Add(kind, batch.simples), parsed_);
          continue;
        }
      }
      Batch::Record& item = batch.Add(Batch::kRecord, batch.records);
      item.section = section;
      item.record = record;
    }
    if (!batch.order.empty()) hand_on();
  }

  void Consume() {
    Batch batch;
    while (queue_.Pop(&batch)) {
      for (const Batch::Item& item : batch.order) {
        switch (item.kind) {
          case Batch::kName:
            builder_.Name(batch.names.items[item.index]);
            break;
          case Batch::kKeptRecord:
            kept_record_ = std::move(batch.names.items[item.index]);
            break;
          case Batch::kSimple:
            Section("ENTITIES");
            sequence_ = Sequence::kNone;
            // (Written only when there is one: the scanning thread's
            // members lie beside it.)
            if (kept_record_.empty()) {
              builder_.AddSimple(batch.simples.items[item.index]);
            } else {
              builder_.AddSimple(batch.simples.items[item.index], std::move(kept_record_));
              kept_record_.clear();
            }
            break;
          case Batch::kRefused:
            Section("ENTITIES");
            sequence_ = Sequence::kNone;
            ++left_out_;
            break;
          case Batch::kRecord: {
            const Batch::Record& r = batch.records.items[item.index];
            Dispatch(r.section, r.record);
            break;
          }
          case Batch::kLinks:
            Section("ENTITIES");
            dictionaries_.Entity(batch.records.items[item.index].record);
            break;
        }
      }
    }
  }

  void Section(std::string_view section) {
    if (section != section_) {
      EndSection();
      section_ = section;
    }
  }

  void Dispatch(const std::string& section, const DxfRecord& record) {
    {
      Section(section);
      if (section == "HEADER") {
        Header(record);
      } else if (section == "CLASSES") {
        Keep(record, &kept_.classes, "classes");
      } else if (section == "TABLES") {
        Table(record);
      } else if (section == "BLOCKS") {
        Block(record);
      } else if (section == "ENTITIES") {
        Entity(record);
      } else if (section == "OBJECTS") {
        Object(record);
      } else if (section == "THUMBNAILIMAGE") {
        Keep(record, &kept_.thumbnail, "");
      } else {
        ++left_out_sections_[section];
      }
    }
  }

  bool Finish(std::string* error, std::string* warning) {
    if (!scanner_.error().empty()) {
      *error = scanner_.error();
      return false;
    }
    EndSection();
    SettleKeptObjects(kept_);
    std::string problems = builder_.Finish();
    dictionaries_.Import(kept_, [this](std::uint64_t h) { return builder_.FindByHandle(h); });
    DropRecordsTheModelHolds();
    std::vector<std::string> parts;
    if (!kept_.empty()) parts.push_back(kept_.Note());
    for (const auto& [name, count] : left_out_sections_) {
      parts.push_back("the " + name + " section left out");
    }
    if (!problems.empty()) parts.push_back(problems);
    for (const std::string& name : dictionaries_.LeftOut()) {
      parts.push_back("the record " + name +
                      " does not read: kept as it is, but what links to it is no longer linked");
    }
    if (builder_.refused() > 0) {
      parts.push_back(std::to_string(builder_.refused()) +
                      " entities with invalid geometry left out");
    }
    for (const std::string& w : scanner_.warnings()) parts.push_back(w);
    long unlisted = scanner_.warning_count() - static_cast<long>(scanner_.warnings().size());
    if (unlisted > 0) parts.push_back(std::to_string(unlisted) + " more warnings");
    if (left_out_ > 0) {
      parts.push_back(std::to_string(left_out_) +
                      " entities with numbers that do not fit their groups left out");
    }
    warning->clear();
    for (const std::string& part : parts) *warning += (warning->empty() ? "" : "; ") + part;
    if (!warning->empty()) *warning = path_ + ": " + *warning;
    return true;
  }

  enum class Sequence { kNone, kForward, kKeep, kDrop };

  // The record of an entity that the writer writes from the host's model
  // to the same groups (handles aside) is not kept: the model holds it
  // whole. (The simple kinds are told apart as they are read, see
  // WrittenAsRead; this is for the others, which are few beside them.)
  void DropRecordsTheModelHolds() {
    DxfOutput out(DL_Codes::AC1015);
    DxfEntityWriter writer(out, nullptr, nullptr);
    for (auto it = kept_.records.begin(); it != kept_.records.end();) {
      ZcDbEntity* entity = nullptr;
      bool same = false;
      if (!IsSimpleKind(RecordType(it->second)) &&
          zcdbOpenZcDbEntity(entity, it->first, ZcDb::kForRead) == Zcad::eOk) {
        out.Clear();
        writer.Entity(it->first, *entity);
        entity->close();
        out.Flush();
        same = SameGroups(out.Text(), it->second) && VertexHandlesFollow(it->first, it->second);
      }
      it = same ? kept_.records.erase(it) : std::next(it);
    }
  }

  // Whether the records after the first of `record` (a 3D polyline's
  // vertices and end marker), if any, each have a handle, one after the
  // other: the writer gives them those again (DxfKept::vertex_handles).
  bool VertexHandlesFollow(const ZcDbObjectId& id, std::string_view record) {
    int records = 0, handles = 0;
    std::uint64_t first = 0;
    bool follow = true;
    ForEachGroup(record, [&](int code, std::string_view value) {
      if (code == 0) ++records;
      std::uint64_t h = 0;
      if (records < 2 || code != 5 || !follow) return;
      // Each vertex's and the end marker's handle one after the one before.
      follow = ParseHandle(value, &h) && h != 0 && handles == records - 2 &&
               (handles == 0 || h == first + static_cast<std::uint64_t>(handles));
      if (handles++ == 0) first = h;
    });
    if (records < 2) return true;
    // Records without handles, or with handles that do not follow, are
    // written back as they were read.
    if (!follow || handles != records - 1) return false;
    kept_.vertex_handles[id] = first;
    return true;
  }

  // The type of a record's group lines ("  0\nLINE\n..." gives "LINE").
  static std::string_view RecordType(std::string_view text) {
    std::size_t from = text.find('\n') + 1, to = text.find('\n', from);
    return from == 0 || to == std::string_view::npos ? std::string_view()
                                                     : TrimDxfLine(text.substr(from, to - from));
  }

  // Refuses the numbers of `record` that do not fit their group, with a
  // warning each. Returns `record`, or its copy without those groups
  // (`*refused` then true).
  const DxfRecord& Checked(const DxfRecord& record, bool* refused) {
    *refused = false;
    std::size_t bad = record.size();
    for (std::size_t i = 0; i < record.size() && bad == record.size(); ++i) {
      if (!record.Fits(i)) bad = i;
    }
    if (bad == record.size()) return record;
    *refused = true;
    checked_.Clear();
    for (std::size_t i = 0; i < record.size(); ++i) {
      if (i >= bad && !record.Fits(i)) {
        Refused(record.line(i), record.code(i), record.value(i));
        continue;
      }
      checked_.Add(record.code(i), record.value(i), record.line(i));
    }
    return checked_;
  }

  void Refused(int line, int code, std::string_view value) {
    scanner_.Warn(line, "group " + std::to_string(code) + " holds '" +
                            std::string(value.substr(0, 40)) + "', which does not fit it; refused");
  }

  void Keep(const DxfRecord& record, std::string* into, const std::string& what) {
    bool refused = false;
    *into += Checked(record, &refused).Text();
    if (!what.empty()) ++kept_.counts[what];
  }

  void EndSection() { sequence_ = Sequence::kNone; }

  // Hands the groups of `record` to the library, then the start of a record
  // it does not read, so that it reports the entity at once. (The library
  // reads the groups of an entity's parts from its own stream state, so
  // they go through a stream.)
  void Forward(const DxfRecord* record) {
    if (record == nullptr) return;
    record = ForLibrary(*record);
    stream_.clear();
    stream_.str(record->Text() + "  0\nCADHOST\n");
    // Each call reads one group; a stream the library stalls on stops
    // here rather than spinning.
    for (std::size_t calls = 0; calls <= record->size() + 1; ++calls) {
      if (!dxf_.readDxfGroups(stream_, &builder_) || !stream_) break;
    }
  }

  // `record` as the library can read it. Its line buffer holds 1024 bytes
  // and it stalls on a longer line, so no longer value reaches it: a
  // multiline text's is cut into "3" pieces as such texts are written, and
  // any other value (a text, a name) is handed over by a short token that
  // the builder reads back as the value (DxfBuilder::LongValue).
  const DxfRecord* ForLibrary(const DxfRecord& record) {
    constexpr std::size_t kLongest = 1000, kPiece = 250;
    auto raw_control = [](std::string_view value) {
      return std::any_of(value.begin(), value.end(),
                         [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
    };
    bool fits = true;
    for (std::size_t i = 0; i < record.size() && fits; ++i)
      fits = record.value(i).size() <= kLongest && !raw_control(record.value(i));
    if (fits) return &record;
    library_.Clear();
    const bool mtext = record.type() == "MTEXT";
    std::vector<std::string> carets;  // values whose control characters are in caret form
    carets.reserve(record.size());
    for (std::size_t i = 0; i < record.size(); ++i) {
      const int code = record.code(i);
      std::string_view value = record.value(i);
      // A control character in a value (which the file should have given in
      // its caret form, as the writer does) reaches the library in that
      // form: the library would cut a text at a NUL, and the text saved
      // would then read otherwise.
      if (raw_control(value)) {
        std::string& caret = carets.emplace_back();
        for (char c : value) {
          const auto u = static_cast<unsigned char>(c);
          if (u < 0x20 || c == 0x7F) {
            caret += '^';
            caret += c == 0x7F ? '?' : static_cast<char>(u + 0x40);
          } else {
            caret += c;
          }
        }
        value = caret;
      }
      if (value.size() <= kLongest) {
        library_.Add(code, value, record.line(i));
      } else if (mtext && (code == 1 || code == 3)) {
        for (; value.size() > kPiece; value.remove_prefix(kPiece))
          library_.Add(3, value.substr(0, kPiece), record.line(i));
        library_.Add(code, value, record.line(i));
      } else {
        library_.Add(code, builder_.LongValue(value), record.line(i));
      }
    }
    return &library_;
  }

  // A hatch as the library needs to see it: its common groups, pattern
  // name and fill flag (all before the loop count, group 91), its scale
  // (41) and angle (52). Its loops are read by ReadHatchEdges; the library's
  // own loop reading copies edges with flags it never set, so it gets none.
  const DxfRecord& HatchHead(const DxfRecord& record) {
    hatch_head_.Clear();
    bool in_loops = false;
    for (std::size_t i = 0; i < record.size(); ++i) {
      int code = record.code(i);
      if (code == 91) in_loops = true;
      if (!in_loops || code == 41 || code == 52) {
        hatch_head_.Add(code, record.value(i), record.line(i));
      }
    }
    return hatch_head_;
  }

  void Header(const DxfRecord& record) {
    std::string_view name = record.value(0);
    if (record.size() > 1) {
      if (name == "$ACADVER" && record.code(1) == 1) version_ = std::string(record.value(1));
      if (name == "$DWGCODEPAGE" && record.code(1) == 3) {
        kept_.code_page = CodePageFromName(record.value(1));
      }
      // From version 2007 on, text is UTF-8 whatever the code page says.
      if (version_ >= "AC1021") kept_.code_page = DxfCodePage::kUtf8;
      std::uint64_t seed = 0;
      if (name == "$HANDSEED" && ParseHandle(record.value(1), &seed))
        kept_.handseed = std::max(kept_.handseed, seed);
      builder_.SetCodePage(kept_.code_page);
      dictionaries_.SetCodePage(kept_.code_page);
    }
    if (record.code(0) == 9 && !WrittenVariable(name))
      Keep(record, &kept_.header, "header variables");
  }

  void Table(const DxfRecord& record) {
    std::string_view type = record.type();
    std::uint64_t handle = 0;
    bool has_handle = ParseHandle(record.Find(type == "DIMSTYLE" ? 105 : 5), &handle);
    if (type == "TABLE") {
      table_ = UpperAscii(std::string(TrimmedName(record.Find(2))));
      if (has_handle) kept_.roles[handle] = "TABLE " + table_;
      return;
    }
    if (type == "ENDTAB") return;
    // Names as the host spells them, for the writer's records of the same names.
    std::string name = UpperAscii(DecodeDxfText(record.Find(2), kept_.code_page));
    if (table_ == "LAYER" || table_ == "LTYPE" || table_ == "STYLE") {
      if (has_handle) kept_.roles[handle] = table_ + " " + name;
      bool refused = false;
      Forward(&Checked(record, &refused));
      return;
    }
    if (table_ == "VPORT" && name == "*ACTIVE" && has_handle) {
      kept_.roles.emplace(handle, "VPORT *ACTIVE");
      return;
    }
    bool written = (table_ == "APPID" && name == "ACAD") ||
                   (table_ == "DIMSTYLE" && name == "STANDARD") ||
                   (table_ == "BLOCK_RECORD" && (name == "*MODEL_SPACE" || name == "*PAPER_SPACE"));
    if (written) {
      if (has_handle) kept_.roles[handle] = table_ == "BLOCK_RECORD" ? name : table_ + " " + name;
      return;
    }
    if (table_ == "VIEW" || table_ == "UCS" || table_ == "APPID" || table_ == "DIMSTYLE" ||
        table_ == "BLOCK_RECORD") {
      DxfKept::Table& kept = kept_.tables[table_];
      Keep(record, &kept.entries, "table entries");
      ++kept.count;
    }
  }

  // Model space and paper space are the writer's; every other block is
  // kept whole. Entities in the model space block are read as those of the
  // ENTITIES section; those in the paper space block are kept with the
  // entities, marked as paper space's; one outside any block is left out.
  void Block(const DxfRecord& record) {
    std::string_view type = record.type();
    if (type == "BLOCK") {
      std::string name = UpperAscii(std::string(record.Find(2)));
      block_ = name == "*MODEL_SPACE"   ? Space::kModel
               : name == "*PAPER_SPACE" ? Space::kPaper
                                        : Space::kBlock;
      if (block_ == Space::kBlock) ++kept_.counts["blocks"];
    }
    // The writer's own blocks keep the file's handles of their markers.
    std::uint64_t handle = 0;
    if ((type == "BLOCK" || type == "ENDBLK") && block_ != Space::kBlock &&
        block_ != Space::kNone && ParseHandle(record.Find(5), &handle)) {
      kept_.roles.emplace(handle, std::string(type) + (block_ == Space::kModel ? " *MODEL_SPACE"
                                                                               : " *PAPER_SPACE"));
    }
    if (block_ == Space::kBlock) {
      bool refused = false;
      kept_.blocks += Checked(record, &refused).Text();
    } else if (type != "BLOCK" && type != "ENDBLK") {
      if (block_ == Space::kModel) {
        Entity(record);
      } else if (block_ == Space::kPaper) {
        KeepEntity(InPaperSpace(record), type);
      } else {
        scanner_.Warn(record.line(0),
                      "'" + std::string(type.substr(0, 40)) + "' outside any block left out");
      }
    }
    if (type == "ENDBLK") block_ = Space::kNone;
  }

  // `record` with the paper space flag (67) set, before its layer.
  const DxfRecord& InPaperSpace(const DxfRecord& record) {
    if (Flag(record, 67)) return record;
    paper_.Clear();
    bool added = false;
    for (std::size_t i = 0; i < record.size(); ++i) {
      if (record.code(i) == 67) continue;
      if (!added && i > 0 && record.code(i) == 8) {
        paper_.Add(67, "1", record.line(i));
        added = true;
      }
      paper_.Add(record.code(i), record.value(i), record.line(i));
    }
    if (!added) paper_.Add(67, "1", record.line(0));
    return paper_;
  }

  void KeepEntity(const DxfRecord& record, std::string_view type) {
    builder_.FlushPending();
    bool refused = false;
    const DxfRecord& checked = Checked(record, &refused);
    kept_.entities.push_back({builder_.last_handle(), checked.Text()});
    ++kept_.counts[type.empty() ? "records without a type" : std::string(type)];
  }

  void Entity(const DxfRecord& record) {
    dictionaries_.Entity(record);
    std::string_view type = record.type();
    if (sequence_ != Sequence::kNone &&
        (type == "VERTEX" || type == "ATTRIB" || type == "SEQEND")) {
      Follower(record);
      if (type == "SEQEND") sequence_ = Sequence::kNone;
      return;
    }
    sequence_ = Sequence::kNone;
    bool refused = false;
    const DxfRecord& checked = Checked(record, &refused);
    bool paper = Flag(checked, 67);
    Normal normal = NormalOf(checked);
    bool follows = type == "POLYLINE" || (type == "INSERT" && Flag(checked, 66));
    if (refused) {
      // An entity with a number that does not fit is left out whole.
      ++left_out_;
      if (follows) sequence_ = Sequence::kDrop;
      return;
    }
    bool modelled =
        !paper && normal != Normal::kOther && (IsSimpleKind(type) || IsLibraryKind(type));
    if (type == "POLYLINE") {
      long long flags = 0;
      ParseDxfInteger(70, checked.Find(70, "0"), &flags);
      // Polygon meshes and polyface meshes have no host kind.
      if ((flags & (16 | 64)) != 0) modelled = false;
    }
    if (normal == Normal::kMirrored && !IsPlanarKind(type)) normal = Normal::kUp;
    if (!modelled) {
      KeepEntity(checked, type);
      if (follows) sequence_ = Sequence::kKeep;
      return;
    }
    facts_ = Facts(checked, normal == Normal::kMirrored);
    facts_.record = checked.Text();
    builder_.SetFacts(&facts_);
    if (type == "HATCH") {
      Forward(&HatchHead(checked));
    } else {
      Forward(&checked);
    }
    builder_.SetFacts(nullptr);
    if (follows) sequence_ = Sequence::kForward;
  }

  // A vertex, attribute or end marker of the entity before it.
  void Follower(const DxfRecord& record) {
    bool refused = false;
    const DxfRecord& checked = Checked(record, &refused);
    if (sequence_ == Sequence::kKeep) {
      kept_.entities.back().text += checked.Text();
    } else if (sequence_ == Sequence::kForward) {
      builder_.AddFollowerRecord(checked.Text());
      DxfEntityFacts facts;
      facts.type = std::string(checked.type());
      // A vertex without widths of its own has the polyline's (-1).
      if (!ParseDxfReal(checked.Find(40), &facts.start_width)) facts.start_width = -1.0;
      if (!ParseDxfReal(checked.Find(41), &facts.end_width)) facts.end_width = -1.0;
      builder_.SetFacts(&facts);
      DL_VertexData vertex;
      if (checked.type() == "VERTEX" && g_plain_vertices && PlainVertex(checked, &vertex)) {
        builder_.addVertex(vertex);
      } else {
        Forward(&checked);
      }
      builder_.SetFacts(nullptr);
    }
  }

  // The vertex data of a plain vertex record, which is all the library
  // would report for it: only common groups, the position, widths, bulge
  // and flags 0 or 32 (a 2D or 3D polyline's own vertex), each group of the
  // vertex at most once. False for any other record, which goes to the
  // library. (A long polyline's vertices are most of a chart drawing; going
  // through the library's stream they cost ten times more.)
  static bool PlainVertex(const DxfRecord& record, DL_VertexData* vertex) {
    double values[4] = {0.0, 0.0, 0.0, 0.0};  // 10, 20, 30, 42
    unsigned seen = 0;
    for (std::size_t i = 0; i < record.size(); ++i) {
      const int code = record.code(i);
      int slot = -1;
      switch (code) {
        case 0:
          if (i != 0) return false;
          continue;
        case 5:
        case 6:
        case 8:
        case 48:
        case 62:
        case 100:
        case 330:
        case 370:
          continue;
        case 10:
        case 20:
        case 30:
          slot = code / 10 - 1;
          break;
        case 42:
          slot = 3;
          break;
        case 40:
        case 41:
          slot = code - 36;  // 4, 5
          break;
        case 70:
          slot = 6;
          break;
        default:
          return false;
      }
      if ((seen & (1u << slot)) != 0) return false;
      seen |= 1u << slot;
      if (code == 70) {
        long long flags = 0;
        if (!ParseDxfInteger(70, record.value(i), &flags) || (flags != 0 && flags != 32))
          return false;
      } else if (slot < 4 && !ParseDxfReal(record.value(i), &values[slot])) {
        return false;
      }
    }
    *vertex = DL_VertexData(values[0], values[1], values[2], values[3]);
    return true;
  }

  enum class Normal { kUp, kMirrored, kOther };

  // Whether the flag group `code` of `record` is set.
  static bool Flag(const DxfRecord& record, int code) {
    long long n = 0;
    return ParseDxfInteger(code, record.Find(code, "0"), &n) && n != 0;
  }

  static Normal NormalOf(const DxfRecord& record) {
    double n[3] = {0.0, 0.0, 1.0};
    for (std::size_t i = 0; i < record.size(); ++i) {
      int code = record.code(i);
      if (code == 210 || code == 220 || code == 230)
        ParseDxfReal(record.value(i), &n[(code - 210) / 10]);
    }
    return NormalOf(n);
  }

  static Normal NormalOf(const double n[3]) {
    double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (!(length > 0.0)) return Normal::kUp;
    if (std::fabs(n[0]) <= 1e-12 * length && std::fabs(n[1]) <= 1e-12 * length)
      return n[2] > 0.0 ? Normal::kUp : Normal::kMirrored;
    return Normal::kOther;
  }

  // The extended data of an entity record (from its first 1001 group), as
  // group lines. A leader's dimension style overrides are the host's own
  // and are written anew.
  static std::string Xdata(const DxfRecord& record) {
    std::size_t start = record.size();
    for (std::size_t i = 0; i < record.size(); ++i) {
      if (record.code(i) == 1001) {
        start = i;
        break;
      }
    }
    if (start == record.size()) return {};
    bool leader = record.type() == "LEADER";
    std::string out;
    bool skip = false;
    for (std::size_t i = start; i < record.size(); ++i) {
      // A group of the entity itself among the extended data (a slip of
      // the file) stays the entity's: the library reads it as such.
      if (record.code(i) < 1000) continue;
      if (record.code(i) == 1001) skip = leader && record.value(i) == "ACAD";
      if (skip) continue;
      std::string code = std::to_string(record.code(i));
      out.append(code.size() < 3 ? 3 - code.size() : 0, ' ');
      out += code;
      out += '\n';
      out += record.value(i);
      out += '\n';
    }
    return out;
  }

  DxfEntityFacts Facts(const DxfRecord& record, bool mirrored) {
    DxfEntityFacts facts;
    facts.type = std::string(record.type());
    facts.has_handle = ParseHandle(record.Find(5), &facts.handle);
    facts.mirrored = mirrored;
    facts.xdata = Xdata(record);
    ParseDxfReal(record.Find(40, "0"), &facts.start_width);
    ParseDxfReal(record.Find(41, "0"), &facts.end_width);
    if (facts.type == "MTEXT") {
      double angle = 0.0, dx = 0.0, dy = 0.0;
      bool has_angle = ParseDxfReal(record.Find(50), &angle);
      bool has_direction = ParseDxfReal(record.Find(11), &dx);
      has_direction = ParseDxfReal(record.Find(21), &dy) || has_direction;
      if (has_angle) facts.rotation = RadiansOfDxf(angle);
      if (!has_angle && has_direction) {
        facts.rotation = std::atan2(dy, dx);
        facts.rotation_from_direction = true;
      }
    } else if (facts.type == "TEXT") {
      // Angles as the writer gives them back (the library's own conversion
      // does not turn back to the same degrees).
      double angle = 0.0, oblique = 0.0;
      if (ParseDxfReal(record.Find(50), &angle)) facts.rotation = RadiansOfDxf(angle);
      if (ParseDxfReal(record.Find(51), &oblique)) facts.oblique = RadiansOfDxf(oblique);
    } else if (facts.type == "HATCH") {
      long long associative = 0, left = 0;
      ParseDxfInteger(71, record.Find(71, "0"), &associative);
      facts.associative = associative != 0;
      facts.edges = ReadHatchEdges(record);
      for (std::size_t i = 0; i < record.size(); ++i) {
        if (record.code(i) == 92) ++facts.loops;
        if (record.code(i) == 97) {
          ParseDxfInteger(97, record.value(i), &left);
          facts.sources.emplace_back();
        } else if (record.code(i) == 330 && left > 0 && !facts.sources.empty()) {
          std::uint64_t h = 0;
          if (ParseHandle(record.value(i), &h)) facts.sources.back().push_back(h);
          --left;
        }
      }
    }
    return facts;
  }

  enum class Parsed { kRead, kRefused, kNotSimple };

  // Reads a simple entity of model space into `s`, its numbers checked as
  // they are read (the simple kinds are nearly all of a large drawing).
  // kNotSimple for one the host does not model as it stands (in paper
  // space, or in a plane not parallel to XY); kRefused, with a warning, for
  // one holding a number that does not fit its group. Names not seen
  // before are appended to `new_names` as they get their numbers.
  Parsed Parse(const DxfRecord& record, DxfSimple& s, std::vector<std::string>& new_names) {
    s.vertices.clear();
    s.xdata.clear();
    s.keep_record = false;
    std::string_view type = record.type();
    s.kind = type == "LINE"     ? DxfSimple::kLine
             : type == "POINT"  ? DxfSimple::kPoint
             : type == "CIRCLE" ? DxfSimple::kCircle
             : type == "ARC"    ? DxfSimple::kArc
                                : DxfSimple::kLightPolyline;
    s.has_handle = false;
    s.handle = 0;
    s.layer = s.linetype = 0;
    s.color = 256;
    s.color24 = s.lineweight = -1;
    s.linetype_scale = 1.0;
    s.flags = 0;
    s.elevation = 0.0;
    for (double& v : s.values) v = 0.0;
    bool polyline = s.kind == DxfSimple::kLightPolyline;
    bool round = s.kind == DxfSimple::kCircle || s.kind == DxfSimple::kArc;
    double constant_width = 0.0;
    double normal[3] = {0.0, 0.0, 1.0};
    bool has_normal = false, xdata = false;
    for (std::size_t i = 1; i < record.size(); ++i) {
      int code = record.code(i);
      long long n = 0;
      double real = 0.0;
      if (code >= 1000) {
        xdata = true;
        if (!record.Fits(i)) return Refuse(record, i);
        continue;
      }
      DxfValueKind kind = ValueKindOf(code);
      if (kind == DxfValueKind::kReal) {
        if (!record.Real(i, &real)) return Refuse(record, i);
      } else if (kind == DxfValueKind::kInteger) {
        if (!record.Integer(i, &n)) return Refuse(record, i);
      }
      switch (code) {
        case 5:
          s.has_handle = ParseHandle(record.value(i), &s.handle);
          continue;
        case 8:
          s.layer = names_.Number(record.value(i), new_names);
          continue;
        case 6:
          s.linetype = names_.Number(record.value(i), new_names);
          continue;
        case 62:
          s.color = static_cast<int>(n);
          continue;
        case 420:
          s.color24 = static_cast<int>(n & 0xFFFFFF);
          continue;
        case 370:
          s.lineweight = static_cast<int>(n);
          continue;
        case 48:
          s.linetype_scale = real;
          continue;
        case 67:
          if (n != 0) return Parsed::kNotSimple;
          continue;
        case 210:
        case 220:
        case 230:
          normal[(code - 210) / 10] = real;
          has_normal = true;
          continue;
        default:
          break;
      }
      if (polyline) {
        if (code == 70) s.flags = static_cast<int>(n);
        if (code == 38) s.elevation = real;
        if (code == 43) constant_width = real;
        if (code == 90 && n > 0 && n < (1 << 24)) {
          // The count only sizes the list; a wrong one changes nothing.
          s.vertices.reserve(static_cast<std::size_t>(n));
        }
        if (code == 10) s.vertices.push_back({real, 0.0, constant_width, constant_width, 0.0});
        if (s.vertices.empty()) continue;
        if (code == 20) s.vertices.back().y = real;
        if (code == 40) s.vertices.back().start_width = real;
        if (code == 41) s.vertices.back().end_width = real;
        if (code == 42) s.vertices.back().bulge = real;
        continue;
      }
      int slot = -1;
      if (code == 10 || code == 20 || code == 30) slot = code / 10 - 1;
      if (!round && (code == 11 || code == 21 || code == 31)) slot = code / 10 + 2;
      if (round && code == 40) slot = 3;
      if (round && code == 50) slot = 4;
      if (round && code == 51) slot = 5;
      if (s.kind == DxfSimple::kPoint && slot > 2) slot = -1;
      if (slot >= 0) s.values[slot] = real;
    }
    s.mirrored = false;
    if (has_normal && (round || polyline)) {
      Normal side = NormalOf(normal);
      if (side == Normal::kOther) return Parsed::kNotSimple;
      s.mirrored = side == Normal::kMirrored;
    }
    if (xdata) s.xdata = Xdata(record);
    s.keep_record = !WrittenAsRead(record, s.kind);
    return Parsed::kRead;
  }

  // Leaves out an entity whose group `bad` holds a number that does not
  // fit it.
  Parsed Refuse(const DxfRecord& record, std::size_t bad) {
    Refused(record.line(bad), record.code(bad), record.value(bad));
    return Parsed::kRefused;
  }

  // The scanning thread's numbers of the layer and linetype names, the
  // same the builder gives them as they arrive in order.
  class Names {
   public:
    Names() { index_.emplace(std::string(), 0); }
    std::size_t Number(std::string_view name, std::vector<std::string>& new_names) {
      // Entities mostly name the layer and linetype the one before named.
      for (Index::const_iterator recent : recent_) {
        if (recent != index_.end() && recent->first == name) return recent->second;
      }
      Index::const_iterator found = index_.find(name);
      if (found == index_.end()) {
        found = index_.emplace(std::string(name), index_.size()).first;
        new_names.emplace_back(name);
      }
      recent_[next_recent_] = found;
      next_recent_ = 1 - next_recent_;
      return found->second;
    }

   private:
    using Index = std::map<std::string, std::size_t, std::less<>>;
    Index index_;
    Index::const_iterator recent_[2] = {index_.end(), index_.end()};
    int next_recent_ = 0;
  };

  void Object(const DxfRecord& record) {
    // The first object is the root dictionary.
    std::uint64_t handle = 0;
    if (kept_.objects.empty() && record.type() == "DICTIONARY" &&
        ParseHandle(record.Find(5), &handle)) {
      kept_.roles[handle] = "ROOT";
    }
    bool refused = false;
    const DxfRecord& checked = Checked(record, &refused);
    dictionaries_.Object(checked);
    kept_.objects.push_back(checked.Text());
    ++kept_.counts["objects"];
  }

  DxfScanner& scanner_;
  DxfKept& kept_;
  DxfBuilder builder_;
  DictionaryReader dictionaries_;
  DL_Dxf dxf_;
  std::istringstream stream_;
  std::string path_;
  std::string section_, table_, version_, value_;
  enum class Space { kNone, kModel, kPaper, kBlock };
  Space block_ = Space::kNone;
  DxfRecord paper_;
  Sequence sequence_ = Sequence::kNone;
  DxfRecord checked_;
  DxfRecord hatch_head_;
  DxfRecord library_;
  DxfEntityFacts facts_;
  Queue queue_;
  Names names_;
  DxfSimple parsed_;
  // The record of the simple entity that comes next, to keep (kKeptRecord):
  // the reading thread's, on a cache line of its own (the scanning thread
  // writes parsed_ beside it).
  alignas(64) std::string kept_record_;
  long left_out_ = 0;
  std::map<std::string, int> left_out_sections_;
};

}  // namespace

bool ReadDxf(const std::string& path, std::string* error, std::string* warning) {
  warning->clear();
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                       &std::fclose);
  if (file == nullptr) {
    *error = path + ": cannot read: " + std::strerror(errno);
    return false;
  }
  ZcDbDatabase* db = zcdbHostApplicationServices()->workingDatabase();
  DxfKept& kept = NewKept(*db);
  bool ok = false;
  {
    DxfScanner scanner(file.get(), path);
    Reader reader(scanner, kept, path);
    ok = reader.Run(error, warning);
  }
#ifdef __GLIBC__
  // The chunks and records of the reading are freed now; the allocator
  // would keep their pages (the host keeps what is freed for the next
  // command), and the saving that often follows would fault in its own
  // beside them.
  malloc_trim(0);
#endif
  if (ok && std::ferror(file.get()) != 0) {
    *error = path + ": cannot read: " + std::strerror(errno);
    ok = false;
  }
  if (ok) {
    // The entities are as read: what reading did to them (links made,
    // reactors added) is no command's change.
    for (const auto& [id, record] : kept.records) zchost::ClearChanged(id);
    for (const auto& [id, first] : kept.vertex_handles) zchost::ClearChanged(id);
  }
  if (!ok) {
    // Nothing of a drawing that cannot be read is kept.
    zchost::NewDrawing();
    warning->clear();
    return false;
  }
  return true;
}

void SetDxfLibraryVertices(bool library) {
  g_plain_vertices = !library;
}

}  // namespace cadhost
