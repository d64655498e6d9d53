// The pictures of a job for people: per side each panel (ink dark), the overcoat layout and,
// for a reverse-transfer side, its preview, saved as <prefix>side<n>-<name>.png.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace job_stream {

// The files written, in order. JobStreamError when the job breaks its frame; a file that
// cannot be written is a std::runtime_error naming it.
std::vector<std::filesystem::path> SaveJobPictures(std::span<const uint8_t> job,
                                                   const std::filesystem::path& folder,
                                                   const std::string& prefix = "");

}  // namespace job_stream
