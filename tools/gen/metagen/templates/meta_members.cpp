${note}#include "${meta_header}"

#include <stdexcept>

const qf::zero::ModelElement& ${meta_package}::member(std::size_t position) const
{
    const qf::zero::ModelElement* const all[MEMBER_COUNT] = {
${table}
    };
    if (position >= MEMBER_COUNT) {
        throw std::out_of_range("meta package member " + std::to_string(position) + " of " + std::to_string(MEMBER_COUNT));
    }
    return *all[position];
}

void ${meta_package}::releaseMembers() noexcept
{
${release}
}
