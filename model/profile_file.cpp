#include "model/profile_file.h"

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
  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::typeBinary)) return nullptr;
  auto model = std::make_unique<UIGraph>();
  CArchive ar(&file, CArchive::load, 4096);
  model->Serialize(ar);
  ar.Close();
  file.Close();
  return model;
}
