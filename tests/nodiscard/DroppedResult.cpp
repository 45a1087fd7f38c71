// Built only by the test that proves a dropped platform result fails the build. Without
// FERROLIND_DISCARD_VISIBLY the result of DeleteFile is dropped, which must not compile;
// with it the same call discards its result on purpose, which must.
#include "platform/storage/FileSystem.h"

void DeleteAndForget(platform::FileSystem& files) {
#ifdef FERROLIND_DISCARD_VISIBLY
  static_cast<void>(files.DeleteFile(u"\\a.txt"));
#else
  files.DeleteFile(u"\\a.txt");
#endif
}
