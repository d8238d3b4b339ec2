// The usage note and the version history, as the window shares them with the page.
#include "help_texts.h"

#include "texts.h"

namespace quorvel {

QString UsageNote() { return QString::fromUtf8(texts::kUsageNote); }

QString VersionHistory() { return QString::fromUtf8(texts::kVersionHistory); }

}  // namespace quorvel
