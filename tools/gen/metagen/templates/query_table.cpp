${cls}::Constrainables::Constrainables(qf::zero::query::AbstractQuery& query, const qf::zero::meta::Class& cls, qf::zero::query::SearchClassMatchMode mode)
    : ${base}(query, cls, mode)
${member_inits}{
}

${cls}::Constrainables::Constrainables(const qf::zero::query::QueryAndMatchMode& queryAndMode)
    : Constrainables(queryAndMode.first, ${cls}::metaClass(), queryAndMode.second)
{
}
