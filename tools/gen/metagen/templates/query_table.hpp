    // Names of this class's properties for one query under construction. Every level's
    // members are bound to the one framework base part; they are built in order and, should
    // one fail, released again in reverse order before the failure leaves the constructor.
    class Constrainables : public ${base} {
    public:
        Constrainables(qf::zero::query::AbstractQuery& query, const qf::zero::meta::Class& cls, qf::zero::query::SearchClassMatchMode mode);
        // Searches this class itself.
        Constrainables(const qf::zero::query::QueryAndMatchMode& queryAndMode);
${members}    };
