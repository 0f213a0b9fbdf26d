/*
 * Keeps a last-error code for each thread and turns known codes into text by searching a fixed
 * table. FormatMessageA reports its own failures through SetLastError and leaves the stored code
 * alone on success. A text it allocates comes from malloc, which is why LocalFree passes the block
 * to free.
 */
#include "platform/win32/errors.h"

#include <cstdlib>
#include <cstring>

namespace {

thread_local DWORD lastError = ERROR_SUCCESS;

struct MessageText {
  LONG code;
  const char* text;
};

// The system's texts for the codes the module and the platform layers
// report, worded as the system words them.
constexpr MessageText kMessages[] = {
    {ERROR_SUCCESS, "The operation completed successfully."},
    {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified."},
    {ERROR_PATH_NOT_FOUND, "The system cannot find the path specified."},
    {ERROR_ACCESS_DENIED, "Access is denied."},
    {ERROR_INVALID_HANDLE, "The handle is invalid."},
    {ERROR_NOT_ENOUGH_MEMORY, "Not enough memory resources are available to process this command."},
    {ERROR_INVALID_DATA, "The data is invalid."},
    {ERROR_INVALID_PARAMETER, "The parameter is incorrect."},
    {ERROR_INSUFFICIENT_BUFFER, "The data area passed to a system call is too small."},
    {ERROR_MORE_DATA, "More data is available."},
    {ERROR_MR_MID_NOT_FOUND,
     "The system cannot find message text for message number 0x%1 in the message file for %2."},
    {ERROR_BADDB, "The configuration registry database is corrupt."},
    {ERROR_BADKEY, "The configuration registry key is invalid."},
    {ERROR_KEY_DELETED,
     "Illegal operation attempted on a registry key that has been marked for deletion."},
};

const char* FindMessage(DWORD code) {
  for (const MessageText& m : kMessages) {
    // The table holds signed LONG codes while callers pass a DWORD, so the cast makes both sides
    // unsigned.
    if (static_cast<DWORD>(m.code) == code) return m.text;
  }
  return nullptr;
}

}  // namespace

DWORD GetLastError() {
  return lastError;
}

void SetLastError(DWORD code) {
  lastError = code;
}

DWORD FormatMessageA(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, LPSTR buffer,
                     DWORD size, va_list* arguments) {
  (void)source;
  (void)languageId;
  (void)arguments;
  if ((flags & FORMAT_MESSAGE_FROM_SYSTEM) == 0 || buffer == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const char* text = FindMessage(messageId);
  if (text == nullptr) {
    SetLastError(ERROR_MR_MID_NOT_FOUND);
    return 0;
  }
  // "Access is denied." has 17 characters, so length is 19 and the text takes 20 bytes with its
  // zero.
  const std::size_t length = std::strlen(text) + 2;  // with "\r\n"
  char* out = nullptr;
  if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
    out = static_cast<char*>(std::malloc(length + 1));
    if (out == nullptr) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return 0;
    }
    *reinterpret_cast<char**>(buffer) = out;
  } else {
    // Checked before any write, so a refused buffer keeps its contents; exactly length + 1 bytes
    // is enough.
    if (size < length + 1) {
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return 0;
    }
    out = buffer;
  }
  std::memcpy(out, text, length - 2);
  // Copies three bytes: the line end and the literal's own zero, which terminates the text but is
  // not counted in the result.
  std::memcpy(out + length - 2, "\r\n", 3);
  return static_cast<DWORD>(length);
}

HLOCAL LocalFree(HLOCAL block) {
  std::free(block);
  return nullptr;
}
