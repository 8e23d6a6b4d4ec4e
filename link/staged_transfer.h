#pragma once

#include "link/bulk_transfer.h"
#include "link/frame_decoder.h"
#include "link/link_events.h"
#include "link/link_texts.h"
#include "model/parameter_store.h"

#include <optional>

namespace kdsp {

// A bulk transfer as the link runs it. A download that fails part-way must
// leave the console's image as it was, not half the box's: it fills a copy,
// which replaces the image only once every reply is in.
class StagedTransfer {
public:
    StagedTransfer(ParameterStore& store, LinkTexts& texts, FrameDecoder& decoder,
                   LinkEvents& events, FrameSink& sink)
        : store_(store), texts_(texts), decoder_(decoder), events_(events), transfer_(store, sink) {
    }

    // `afterOnline`: the link was up before, so a failure loses it rather
    // than failing a search.
    void start(TransferKind kind, Transport transport, bool afterOnline);
    BulkTransfer::Outcome tick() { return transfer_.tick(); }
    // The download's copy replaces the console's image.
    void commit();
    // Stops the transfer, dropping whatever a download has read.
    void abandon();

    bool running() const { return transfer_.running(); }
    bool staging() const { return staging_.has_value(); }
    bool afterOnline() const { return afterOnline_; }
    BulkTransfer& bulk() { return transfer_; }
    const BulkTransfer& bulk() const { return transfer_; }

private:
    // What a download has received so far.
    struct Staging {
        ParameterStore store;
        LinkTexts texts;
    };

    ParameterStore& store_;
    LinkTexts& texts_;
    FrameDecoder& decoder_;
    LinkEvents& events_;
    BulkTransfer transfer_;
    std::optional<Staging> staging_;
    bool afterOnline_ = false;
};

} // namespace kdsp
