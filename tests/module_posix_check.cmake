# Fails when a module folder reaches the system past platform/: a POSIX
# header or a POSIX call in cad, model, render, commands, ui, dialogs, plugin
# or resources. A build against the real host swaps platform/ alone, so
# these folders must build on Windows as they stand. The tests beside the
# code (names with "test") run on this system only and are not checked.
# Run as: cmake -DSOURCE_DIR=... -P module_posix_check.cmake
set(folders cad model render commands ui dialogs plugin resources)
set(header_pattern
  "^[ \t]*#[ \t]*include[ \t]*<(unistd|strings|fcntl|dlfcn|pthread|dirent|poll|termios|pwd|grp|glob|fnmatch|libgen|spawn|syslog|utime|sched|semaphore|sys/[a-z_/]+|netinet/[a-z_]+|arpa/[a-z_]+|net/[a-z_]+)\\.h>")
set(call_pattern
  "(^|[^A-Za-z0-9_:.>])(strcasecmp|strncasecmp|getpid|isatty|fileno|popen|pclose|realpath|mkstemp|fsync|readlink|symlink|lstat|fstat|usleep|fork|dlopen|dlsym|getuid|geteuid)[ \t]*\\(")
set(found "")
foreach(folder ${folders})
  file(GLOB_RECURSE sources ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "test[^/]*$")
  foreach(source ${sources})
    file(STRINGS ${source} lines)
    set(number 0)
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      if(line MATCHES "${header_pattern}" OR line MATCHES "${call_pattern}")
        file(RELATIVE_PATH name ${SOURCE_DIR} ${source})
        string(APPEND found "${name}:${number}: ${line}\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "POSIX headers or calls in module folders (use platform/):\n${found}")
endif()
