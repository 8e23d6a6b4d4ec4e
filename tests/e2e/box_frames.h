#pragma once

#include "link/frame_codec.h"

#include <QString>
#include <QStringList>

namespace kdsp::test {

// A frame as one line of the simulator's log.
QString hex(const Bytes& frame);
// The requests of a full download over a stream, in order.
QStringList downloadRequests();
bool isDownloadRequest(const QString& frame, const QStringList& requests);
// What `kdsp box ... dump` prints for a box at its start values.
QString expectedDump();

} // namespace kdsp::test
