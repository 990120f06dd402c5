/*
 * Tells whether two files are the same one by comparing what the system reports about them; a
 * failed query counts as not the same.
 */
#include "records/same_file.h"

#include <sys/stat.h>

namespace tpm::cli {

namespace {

bool SameRegularFile(const struct stat& one, const struct stat& other) {
  // Inode numbers are unique only within one device, so both must agree.
  return S_ISREG(one.st_mode) && S_ISREG(other.st_mode) && one.st_dev == other.st_dev &&
         one.st_ino == other.st_ino;
}

}  // namespace

bool SameRegularFile(int descriptor, int otherDescriptor) {
  struct stat one, other;
  return ::fstat(descriptor, &one) == 0 && ::fstat(otherDescriptor, &other) == 0 && SameRegularFile(one, other);
}

bool SameRegularFile(int descriptor, const char* path) {
  struct stat one, other;
  return ::fstat(descriptor, &one) == 0 && ::stat(path, &other) == 0 && SameRegularFile(one, other);
}

}  // namespace tpm::cli
