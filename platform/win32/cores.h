// How many cores this process may use: the CPUs of its affinity mask (as
// `taskset` sets it), and no more than a cgroup CPU limit allows (as a
// container's `--cpus` sets it), never simply the machine's cores, so that
// work split over threads starts no thread for a core it cannot have.
#ifndef RIRUDIR_PLATFORM_WIN32_CORES_H_
#define RIRUDIR_PLATFORM_WIN32_CORES_H_

namespace zcwin32 {

// At least 1.
unsigned UsableCores();

}  // namespace zcwin32

#endif  // RIRUDIR_PLATFORM_WIN32_CORES_H_
