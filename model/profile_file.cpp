#include "model/profile_file.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "cad/text.h"
#include "model/auto_settings.h"
#include "model/drawing_scale.h"
#include "platform/win32/input_file.h"
#include "platform/window/resources.h"
#include "resources/resource.h"

void SaveProfileFile(const std::string& path, UIGraph& model) {
  // The profile is written beside its place and renamed over it, so that a
  // save that fails part-way never leaves a cut profile behind. Errors name
  // the profile, not the temporary file.
  const std::string temporary = path + ".tmp";
  try {
    CFile file(temporary, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
    {
      CArchive ar(&file, CArchive::store, 4096);
      model.Serialize(ar);
      ar.Close();
    }
    file.Close();
    CFile::Rename(temporary, path);
  } catch (const CFileException& e) {
    try {
      CFile::Remove(temporary);
    } catch (const CFileException&) {
      // Nothing was left to remove.
    }
    throw CFileException(e.m_cause, e.m_lOsError, path);
  }
}

std::unique_ptr<UIGraph> LoadProfileFile(const std::string& path) {
  if (!zcwin32::CheckInputFile(path, zcwin32::kProfileFileLimit, nullptr)) return nullptr;
  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::typeBinary)) return nullptr;
  auto model = std::make_unique<UIGraph>();
  CArchive ar(&file, CArchive::load, 4096);
  model->Serialize(ar);
  ar.Close();
  file.Close();
  return model;
}

namespace {

constexpr unsigned char kScaleTag[4] = {'S', 'K', 'A', 'L'};
constexpr unsigned char kAutoTag[4] = {'A', 'U', 'T', 'O'};
// The longest tail there is: both chunks with their heads and the longest
// titles. Whatever lies beyond it is too long whatever it holds.
constexpr std::size_t kMaxTail =
    8 + kProfileTailPayload + 8 + kAutoChunkFlags + 3 * (1 + kMaxAxisTitleBytes);

std::uint64_t LittleEndian(const unsigned char* bytes, int count) {
  std::uint64_t v = 0;
  for (int i = count - 1; i >= 0; --i) v = v << 8 | bytes[i];
  return v;
}

std::string ArchiveFileName(const CArchive& ar) {
  return ar.GetFile() != nullptr ? ar.GetFile()->GetFilePath() : std::string();
}

void ReportTail(const CArchive& ar, unsigned messageId) {
  PrintMessage(LoadResString(messageId) + ArchiveFileName(ar));
}

void StoreChunkHead(CArchive& ar, const unsigned char (&tag)[4], std::size_t length) {
  ar.Write(tag, sizeof tag);
  ar << static_cast<std::uint32_t>(length);
}

// The auto chunk's payload as written: the nine switches, then the titles.
std::string AutoPayload(const UIGraph& model) {
  std::string out;
  auto put32 = [&out](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i) & 0xFF));
  };
  for (int axis = 0; axis < 3; ++axis) {
    put32(AutoUnitOf(model, axis, false) != 0);
    put32(AutoUnitOf(model, axis, true) != 0);
  }
  for (int axis = 0; axis < 3; ++axis) put32(AutoPrecisionOf(model, axis) != 0);
  for (int axis = 0; axis < 3; ++axis) {
    const std::string& title = AxisTitleOf(model, axis);
    const std::size_t n = std::min(title.size(), kMaxAxisTitleBytes);
    out.push_back(static_cast<char>(n));
    out.append(title, 0, n);
  }
  return out;
}

// How a tail is wrong, when it is.
enum class TailFault { kNone, kCut, kOversized, kUnknown };

// A tail's values as read, applied only once the whole tail has read.
struct TailValues {
  bool scales = false;
  double values[4] = {1, 1, 1, 0};
  std::int32_t autoScales[3] = {0, 0, 0};
  bool autos = false;
  std::int32_t autoUnits[3][2] = {};
  std::int32_t autoPrecisions[3] = {};
  std::string titles[3];
};

// Reads the auto chunk's payload; false when it does not hold what it says.
bool ReadAutoPayload(const unsigned char* p, std::size_t length, TailValues& out) {
  if (length < kAutoChunkFlags) return false;
  for (int axis = 0; axis < 3; ++axis) {
    out.autoUnits[axis][0] = LittleEndian(p + 8 * axis, 4) != 0;
    out.autoUnits[axis][1] = LittleEndian(p + 8 * axis + 4, 4) != 0;
    out.autoPrecisions[axis] = LittleEndian(p + 24 + 4 * axis, 4) != 0;
  }
  std::size_t at = kAutoChunkFlags;
  for (std::string& title : out.titles) {
    if (at >= length) return false;
    const std::size_t n = p[at++];
    if (n > kMaxAxisTitleBytes || n > length - at) return false;
    title.assign(reinterpret_cast<const char*>(p + at), n);
    at += n;
  }
  return at == length;
}

// Splits the tail into its chunks and reads them. The first chunk must be
// one of the two known; bytes after a chunk that start no further known
// chunk make the tail too long.
TailFault ParseTail(const unsigned char* bytes, std::size_t size, TailValues& out) {
  std::size_t at = 0;
  bool first = true;
  while (at < size) {
    const std::size_t left = size - at;
    const unsigned char* head = bytes + at;
    const std::size_t shown = std::min<std::size_t>(left, 4);
    const bool scale = !out.scales && !out.autos && std::memcmp(head, kScaleTag, shown) == 0;
    const bool autos = !out.autos && std::memcmp(head, kAutoTag, shown) == 0;
    if (!scale && !autos) return first ? TailFault::kUnknown : TailFault::kOversized;
    if (left < 8) return TailFault::kCut;
    const std::uint64_t length = LittleEndian(head + 4, 4);
    const std::size_t limit = scale ? kProfileTailPayload : kMaxTail;
    if (length > limit) return TailFault::kOversized;
    if (length > left - 8) return TailFault::kCut;
    const unsigned char* payload = head + 8;
    if (scale) {
      if (length < kProfileTailPayload) return TailFault::kCut;
      for (int i = 0; i < 4; ++i)
        out.values[i] = std::bit_cast<double>(LittleEndian(payload + 8 * i, 8));
      for (int axis = 0; axis < 3; ++axis)
        out.autoScales[axis] = LittleEndian(payload + 32 + 4 * axis, 4) != 0 ? 1 : 0;
      out.scales = true;
    } else {
      if (!ReadAutoPayload(payload, static_cast<std::size_t>(length), out)) return TailFault::kCut;
      out.autos = true;
    }
    at += 8 + static_cast<std::size_t>(length);
    first = false;
  }
  return TailFault::kNone;
}

}  // namespace

void StoreProfileTail(CArchive& ar, const UIGraph& model) {
  if (!HasDefaultDrawingScales(model)) {
    StoreChunkHead(ar, kScaleTag, kProfileTailPayload);
    ar << model.scaleX << model.scaleY << model.scaleZ << model.chartTextHeight;
    ar << model.autoScaleX << model.autoScaleY << model.autoScaleZ;
  }
  if (!HasDefaultAutoSettings(model)) {
    const std::string payload = AutoPayload(model);
    StoreChunkHead(ar, kAutoTag, payload.size());
    ar.Write(payload.data(), static_cast<unsigned>(payload.size()));
  }
}

void LoadProfileTail(CArchive& ar, UIGraph& model) {
  // One byte more than the longest tail tells whether anything follows it.
  unsigned char bytes[kMaxTail + 1];
  const unsigned got = ar.Read(bytes, sizeof bytes);
  if (got == 0) return;
  TailValues tail;
  const TailFault fault = got > kMaxTail ? TailFault::kOversized : ParseTail(bytes, got, tail);
  if (fault != TailFault::kNone) {
    const unsigned messages[] = {0, IDS_PROFILE_TAIL_CUT, IDS_PROFILE_TAIL_OVERSIZED,
                                 IDS_PROFILE_TAIL_UNKNOWN};
    ReportTail(ar, messages[static_cast<int>(fault)]);
    return;
  }
  bool refused = false;
  if (tail.scales) {
    for (int axis = 0; axis < 3; ++axis) {
      if (IsSaneDrawingScale(tail.values[axis])) {
        ScaleOf(model, axis) = tail.values[axis];
      } else {
        refused = true;
      }
      AutoScaleOf(model, axis) = tail.autoScales[axis];
    }
    if (tail.values[3] == 0.0 || IsSaneDrawingScale(tail.values[3])) {
      model.chartTextHeight = tail.values[3];
    } else {
      refused = true;
    }
  }
  if (tail.autos) {
    for (int axis = 0; axis < 3; ++axis) {
      AutoUnitOf(model, axis, false) = tail.autoUnits[axis][0];
      AutoUnitOf(model, axis, true) = tail.autoUnits[axis][1];
      AutoPrecisionOf(model, axis) = tail.autoPrecisions[axis];
      AxisTitleOf(model, axis) = tail.titles[axis];
    }
  }
  if (refused) ReportTail(ar, IDS_PROFILE_TAIL_VALUE);
}
