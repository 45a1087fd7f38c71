#include "platform/storage/FolderHandle.h"

#include <unistd.h>

#include <utility>

namespace platform {

FolderHandle::FolderHandle(int fd, std::u16string path, std::string host)
    : fd_(fd), path_(std::move(path)), host_(std::move(host)) {}

FolderHandle::~FolderHandle() {
  if (fd_ >= 0) close(fd_);
}

FolderHandle::FolderHandle(FolderHandle&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      path_(std::move(other.path_)),
      host_(std::move(other.host_)),
      writes_(std::exchange(other.writes_, 0)),
      listed_(std::exchange(other.listed_, false)),
      names_(std::move(other.names_)),
      twins_(std::move(other.twins_)) {}

FolderHandle& FolderHandle::operator=(FolderHandle&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
    host_ = std::move(other.host_);
    writes_ = std::exchange(other.writes_, 0);
    listed_ = std::exchange(other.listed_, false);
    names_ = std::move(other.names_);
    twins_ = std::move(other.twins_);
  }
  return *this;
}

std::u16string FolderHandle::PathOf(std::u16string_view name) const {
  std::u16string path = path_;
  if (path.empty() || path.back() != u'\\') path += u'\\';
  return path += name;
}

}  // namespace platform
