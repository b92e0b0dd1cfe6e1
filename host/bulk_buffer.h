#pragma once
// Growing text buffers of many megabytes (whole-workspace replies) cheaply.

#include <cstddef>
#include <string>

namespace ferno {

// Makes room for `more` bytes after the current end of `buffer`, at least doubling its
// capacity when it must grow. Large buffers are offered the system's huge memory pages:
// filling tens of megabytes one small page at a time costs more in page faults than the
// copying itself, above all on virtual machines.
void make_room(std::string& buffer, std::size_t more);

}  // namespace ferno
