#pragma once

#include <QString>

namespace tpm::ui {

// The application title from the executable's full path:
//   1. drop everything up to and including the last "/";
//   2. drop everything from the first "." on;
//   3. lower-case every character after the first, which keeps its case.
// "/opt/TPM.EXE" -> "Tpm";  "/usr/bin/tpm" -> "tpm";  "/x/Tpm.v1.bin" -> "Tpm"
QString ApplicationTitleFromPath(const QString& path);

}  // namespace tpm::ui
