// Data exchange of a real number with an edit box that takes a comma as the
// decimal mark, as the people who use this program write it ("0,5"). The
// framework's own exchange reads the point alone.
#ifndef RIRUDIR_UI_DECIMAL_EXCHANGE_H_
#define RIRUDIR_UI_DECIMAL_EXCHANGE_H_

#include <string>

#include "platform/window/dialog.h"

// As DDX_Text for a double: loading shows `value`; saving reads the edit
// box `id`, a comma counting as the point when the text has no point, and
// on a text that is no finite number shows the framework's message, puts
// the focus on the box and fails the exchange, `value` unchanged.
void DDX_Decimal(CDataExchange* dx, int id, double& value);

#endif  // RIRUDIR_UI_DECIMAL_EXCHANGE_H_
