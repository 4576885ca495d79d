#include "host/fileMap.h"

// MoveFileEx cannot put a new file in the place of one that is mapped, and
// the edited text is written from the old one's bytes: the file is read.
fileMap::~fileMap() {}

bool fileMap::map(int) { return false; }
