#include "model/persistent_model.h"

namespace {

// A namespace-scope object: made when the module's objects are initialised on
// load and destroyed when the module is unloaded.
UIGraph persistentModel;

}  // namespace

UIGraph& PersistentModel() {
  return persistentModel;
}
