/*
 * Connects UIGraph::Serialize to binary files, storing on save and loading into a fresh model on
 * load.
 */
#include "model/profile_file.h"

#include "platform/win32/input_file.h"

void SaveProfileFile(const std::string& path, UIGraph& model) {
  CFile file(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
  CArchive ar(&file, CArchive::store, 4096);
  model.Serialize(ar);
  // Closing the archive writes out the rest of its buffer, so the file must still be open here.
  ar.Close();
  file.Close();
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
