    , ${name}(qf::zero::query::InstanceAttachment(*this), ${handle})
