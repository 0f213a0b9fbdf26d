// The module's persistent chart model.
//
// One UIGraph lives as long as the module is loaded: it is constructed with
// the model defaults when the module is loaded, before the host calls the
// entry point, and destroyed when the module is unloaded. It carries the
// chart settings and data from one run of the chart command to the next;
// nothing of it is written anywhere when the module unloads.
#ifndef RIRUDIR_MODEL_PERSISTENT_MODEL_H_
#define RIRUDIR_MODEL_PERSISTENT_MODEL_H_

#include "model/uigraph.h"

// The persistent model. The chart command copies it into its dialog and back;
// other commands may read it but do not change it.
UIGraph& PersistentModel();

#endif  // RIRUDIR_MODEL_PERSISTENT_MODEL_H_
