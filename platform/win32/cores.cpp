#include "platform/win32/cores.h"

#include <sched.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <thread>

namespace zcwin32 {

namespace {

// The cores a cgroup CPU limit allows, rounded up; 0 when there is none.
unsigned CgroupCores() {
  // cgroup v2: "QUOTA PERIOD" or "max PERIOD".
  std::ifstream v2("/sys/fs/cgroup/cpu.max");
  std::string quota;
  double period = 0;
  if (v2 >> quota >> period) {
    if (quota == "max" || period <= 0) return 0;
    return static_cast<unsigned>(std::ceil(std::stod(quota) / period));
  }
  // cgroup v1: a quota of -1 is none.
  std::ifstream q1("/sys/fs/cgroup/cpu/cpu.cfs_quota_us");
  std::ifstream p1("/sys/fs/cgroup/cpu/cpu.cfs_period_us");
  double q = -1, p = 0;
  if (q1 >> q && p1 >> p && q > 0 && p > 0) return static_cast<unsigned>(std::ceil(q / p));
  return 0;
}

}  // namespace

unsigned UsableCores() {
  unsigned cores = 0;
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) cores = static_cast<unsigned>(CPU_COUNT(&set));
  if (cores == 0) cores = std::thread::hardware_concurrency();
  try {
    if (unsigned limit = CgroupCores(); limit > 0) cores = std::min(cores, limit);
  } catch (...) {
    // A limit file that does not read as numbers limits nothing.
  }
  return std::max(cores, 1u);
}

}  // namespace zcwin32
