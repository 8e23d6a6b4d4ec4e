/*
 * Runs a BulkTransfer while downloads decode into a Staging copy. commit copies that copy over the
 * live store and texts, and abandon points the decoder back at them.
 */
#include "link/staged_transfer.h"

namespace kdsp {

void StagedTransfer::start(TransferKind kind, Transport transport, bool afterOnline) {
    afterOnline_ = afterOnline;
    if (kind == TransferKind::FullDownload || kind == TransferKind::PartialDownload) {
        staging_.emplace(Staging{store_, texts_});
        decoder_.receiveInto(staging_->store, staging_->texts);
    }
    transfer_.start(kind, transport);
}

void StagedTransfer::abandon() {
    transfer_.abandon();
    staging_.reset();
    decoder_.receiveInto(store_, texts_);
}

void StagedTransfer::commit() {
    if (!staging_)
        return;
    // Compared before the copy, because afterwards both sides hold the same id.
    const bool newDeviceId = staging_->texts.deviceId != texts_.deviceId;
    store_ = staging_->store;
    texts_ = std::move(staging_->texts);
    abandon();
    if (newDeviceId)
        events_.deviceIdChanged(texts_.deviceId);
}

} // namespace kdsp
