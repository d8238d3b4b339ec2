// The two fixed texts that the main window's red labels open.
#pragma once

#include <QString>

namespace quorvel {

// The usage note that Label3 opens; every line ends in CR LF.
QString UsageNote();
// The version history that Label4 opens; every line ends in CR LF.
QString VersionHistory();

}  // namespace quorvel
