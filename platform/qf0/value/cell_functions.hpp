#pragma once
// The functions a value of a plain type carries for its cell, which holds the datum as the
// type it is kept as: the platform's own values (its standard marshalers, the imported
// packages' records) are made with these.
namespace qf::zero::cells {

template <class T>
void deleteCell(void* cell)
{
    delete static_cast<T*>(cell);
}

template <class T>
void* cloneCell(void* cell)
{
    return cell ? new T(*static_cast<const T*>(cell)) : nullptr;
}

template <class T>
bool sameCell(void* a, void* b)
{
    if (a && b) {
        return *static_cast<const T*>(a) == *static_cast<const T*>(b);
    }
    return a == b;
}

} // namespace qf::zero::cells
