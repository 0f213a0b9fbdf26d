#include "model/profile_file.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "cad/text.h"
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

constexpr unsigned char kTailTag[4] = {'S', 'K', 'A', 'L'};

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

}  // namespace

void StoreProfileTail(CArchive& ar, const UIGraph& model) {
  if (HasDefaultDrawingScales(model)) return;
  ar.Write(kTailTag, sizeof kTailTag);
  ar << static_cast<std::uint32_t>(kProfileTailPayload);
  ar << model.scaleX << model.scaleY << model.scaleZ << model.chartTextHeight;
  ar << model.autoScaleX << model.autoScaleY << model.autoScaleZ;
}

void LoadProfileTail(CArchive& ar, UIGraph& model) {
  unsigned char head[8];
  const unsigned got = ar.Read(head, sizeof head);
  if (got == 0) return;
  if (std::memcmp(head, kTailTag, std::min<std::size_t>(got, sizeof kTailTag)) != 0) {
    ReportTail(ar, IDS_PROFILE_TAIL_UNKNOWN);
    return;
  }
  if (got < sizeof head) {
    ReportTail(ar, IDS_PROFILE_TAIL_CUT);
    return;
  }
  const std::uint64_t length = LittleEndian(head + 4, 4);
  if (length > kProfileTailPayload) {
    ReportTail(ar, IDS_PROFILE_TAIL_OVERSIZED);
    return;
  }
  // One byte more than the payload tells whether anything follows it.
  unsigned char payload[kProfileTailPayload + 1];
  const unsigned read = ar.Read(payload, sizeof payload);
  if (length < kProfileTailPayload || read < kProfileTailPayload) {
    ReportTail(ar, IDS_PROFILE_TAIL_CUT);
    return;
  }
  if (read > kProfileTailPayload) {
    ReportTail(ar, IDS_PROFILE_TAIL_OVERSIZED);
    return;
  }
  double values[4];
  for (int i = 0; i < 4; ++i) values[i] = std::bit_cast<double>(LittleEndian(payload + 8 * i, 8));
  bool refused = false;
  for (int axis = 0; axis < 3; ++axis) {
    if (IsSaneDrawingScale(values[axis])) {
      ScaleOf(model, axis) = values[axis];
    } else {
      refused = true;
    }
    AutoScaleOf(model, axis) = LittleEndian(payload + 32 + 4 * axis, 4) != 0 ? 1 : 0;
  }
  if (values[3] == 0.0 || IsSaneDrawingScale(values[3])) {
    model.chartTextHeight = values[3];
  } else {
    refused = true;
  }
  if (refused) ReportTail(ar, IDS_PROFILE_TAIL_VALUE);
}
