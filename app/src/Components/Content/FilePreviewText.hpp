#pragma once

#include <string>

namespace Components {

// A file's text as the previews show it (a new file, either side of a
// binary file's versions). Only a plain file is opened, never what a link
// leads to, and never waited on (a FIFO, a device); no more than the preview
// limit is read, even within one line, and a file that holds more ends with
// the limit's note. "Error opening file: " and the path when the file is no
// plain file or cannot be read.
std::string filePreviewText(const std::string& path);

}  // namespace Components
