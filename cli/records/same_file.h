#pragma once

namespace tpm::cli {

// Whether two open files are one and the same regular file (same device and
// inode, so also through hard and symbolic links). Terminals, pipes and
// devices are never taken for the same file.
bool SameRegularFile(int descriptor, int otherDescriptor);

// The same for an open file and a path; false when nothing is at the path.
bool SameRegularFile(int descriptor, const char* path);

}  // namespace tpm::cli
