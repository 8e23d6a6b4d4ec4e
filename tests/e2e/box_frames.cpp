/*
 * Builds the expected data for the end-to-end tests from the real frame codec and parameter model.
 * It gives the hex log lines for each request of a full download, in the order a download sends
 * them. It also gives the dump text of a box holding its start values.
 */
#include "box_frames.h"

#include "link/link_texts.h"
#include "model/parameter_catalogue.h"
#include "sim/box_defaults.h"

namespace kdsp::test {

QString hex(const Bytes& frame) {
    return QString::fromStdString(FormatHex(frame));
}

QStringList downloadRequests() {
    QStringList requests;
    // Pages 0 through 25 inclusive give 26 value-frame reads, which come before any block read.
    for (int page = 0; page <= 25; ++page)
        requests << hex(BuildValueFrame(CommandRead, command::BlockRequest, page));
    const auto names = [&](Tag list) {
        // Each list is read by mode index k, from 0 up to ModesPerList-1, with the two-byte
        // payload {k, 0}.
        for (std::uint8_t k = 0; k < ModesPerList; ++k) {
            const std::uint8_t payload[] = {k, 0};
            requests << hex(BuildBlockFrame(CommandRead, list, payload));
        }
    };
    const auto info = [&](int slot) {
        requests << hex(BuildBlockFrame(CommandRead, makeTag(PageSystem, slot), {}));
    };
    names(command::SystemModeName);
    for (int slot = 0x01; slot <= 0x05; ++slot)
        info(slot);
    info(0x15);
    names(command::HintModeName);
    info(0x21);
    info(0x22);
    info(0x14);
    return requests;
}

bool isDownloadRequest(const QString& frame, const QStringList& requests) {
    return requests.contains(frame);
}

QString expectedDump() {
    const ParameterStore store = BoxStartStore();
    QString dump;
    // Pages go in order, and slots in order within each page, so each line reads
    // "page:slot=value".
    for (int page = 0; page < PageCount; ++page)
        for (int slot = 0; slot < SlotCount[static_cast<std::size_t>(page)]; ++slot)
            dump += QString("%1:%2=%3\n").arg(page).arg(slot).arg(store.value(page, slot));
    return dump;
}

} // namespace kdsp::test
