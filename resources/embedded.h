// The module's resource script (rirudir.rc) and its resource header
// (resource.h), built into the module as text. The module hands both to the
// window layer when it attaches, which reads its dialog templates and string
// table from them.
#pragma once

// The text of rirudir.rc, UTF-8, zero-terminated. Static storage.
const char* RirudirResourceScript();

// The text of resource.h, UTF-8, zero-terminated. Static storage.
const char* RirudirResourceHeader();
