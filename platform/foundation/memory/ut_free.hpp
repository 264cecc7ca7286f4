#pragma once
// Release of memory blocks that were handed out zero-filled (calloc) or by malloc for
// the foundation library and its host. Objects that the host owns and destroys end
// their lives here, so every such block must come from the C allocator.

// Releases a block from malloc, calloc or realloc; a null pointer is allowed and does
// nothing. Never throws.
void utFree(void* block) noexcept;
