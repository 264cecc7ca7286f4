#pragma once
// Which single children and which collections' members came into their slot by resolution
// during the open transaction (a collection's slot is its owner's property too). A
// resolution in place saves the stored proxy as the owner's old value, so that an abandoned
// transaction puts it back; a setter that replaces the proxy saves it the same way. Only the
// resolution is no change of the owner, and the two leave the same saved and current values,
// so the record tells them apart: a slot whose saved proxy was resolved in place to the
// element it holds now.
//
// A slot is noted only when the resolution's own save put the proxy into a storage: that
// storage is compared or restored from before its transaction ends, which takes the note
// back. (An owner made in the same transaction saves nothing and has no change reported.)
// The record holds no references and is read only with a slot's owner at hand: a note is
// trusted only for the proxy and the element it names, and goes as soon as that proxy is
// stored in the slot again, so a note left by an owner since freed is never matched. What
// is lost is never a change: without its note a resolution only counts as one.
// Nothing here is touched while no note exists. What the installed templates of the
// collections call is exported.
#include "framework/api.hpp"

#include "qf0/element/model_element.hpp"

#include <cstdint>

namespace cv::element::resolved_in_place {

using qf::zero::ModelElement;

// Lives around the notification of a resolution in place of `owner`'s property `index`, so
// that a save of that property made meanwhile is known as the resolution's.
class Resolving {
public:
    Resolving(const ModelElement::Impl& owner, std::uint64_t index) noexcept;
    ~Resolving();
    Resolving(const Resolving&) = delete;
    Resolving& operator=(const Resolving&) = delete;

    bool saved() const noexcept { return m_saved; }

private:
    friend void noteSave(const ModelElement::Impl& owner, std::uint64_t index) noexcept;
    const ModelElement::Impl* m_owner;
    std::uint64_t m_index;
    bool m_saved = false;
    Resolving* m_outer;
};

// Called by every save of a single child into a storage.
void noteSave(const ModelElement::Impl& owner, std::uint64_t index) noexcept;

// `element` took `proxy`'s place in the slot. A note that cannot be kept only makes the
// resolution count as a change.
void note(const ModelElement::Impl& owner, std::uint64_t index, const ModelElement::Impl* proxy,
          const ModelElement::Impl* element) noexcept;

// Whether the slot holds `current` in place of `saved` by a noted resolution. The note goes
// either way: the storage that asks is being compared for the last time.
CV_API bool takeResolved(const ModelElement::Impl& owner, std::uint64_t index, const ModelElement::Impl* saved,
                  const ModelElement::Impl* current) noexcept;

// A collection's saved copy is compared whole, and may hold other members beside its proxy;
// only one that held a proxy alone can count as unchanged after a resolution. So a collection
// is noted when it is saved holding one proxy, whatever change made the save, and the note
// takes its element once a resolution puts one in that proxy's place: the writes before the
// resolution have left the collection as it was saved. The note is taken back as a slot's is.
CV_API void savedProxy(const ModelElement::Impl& owner, std::uint64_t index, const ModelElement::Impl* proxy) noexcept;
// `element` took `proxy`'s place in the collection by resolution. Nothing is noted unless the
// collection was saved holding that proxy alone.
void resolvedSaved(const ModelElement::Impl& owner, std::uint64_t index, const ModelElement::Impl* proxy,
                   const ModelElement::Impl* element) noexcept;

// `incoming` is stored in the slot by a write (a setter, a link's other end): the element
// there is no longer the resolution's, even when it is the same one. A note of `incoming` as
// the resolved proxy goes.
CV_API void written(const ModelElement::Impl& owner, std::uint64_t index, const ModelElement::Impl* incoming) noexcept;
// `incoming` is stored in the slot by undoing a change: the resolution's element comes back
// as the resolution's, anything else does not, and the resolved proxy coming back takes the
// note with it.
CV_API void restored(const ModelElement::Impl& owner, std::uint64_t index, const ModelElement::Impl* incoming) noexcept;

} // namespace cv::element::resolved_in_place
