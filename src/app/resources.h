#pragma once

#include <QString>

namespace studio {

// The packaged resource folder joined with `relative_path`. The folder is the
// program's installed share folder (<prefix>/share/kelvra-studio, found from
// the executable's own place) when it exists, otherwise the absolute path of
// the working directory.
QString resource_path(const QString& relative_path);

}  // namespace studio
