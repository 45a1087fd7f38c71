#pragma once

namespace ferrolind {

class FrameContext;

// New file, new folder and rename: each asks for a name in the name dialog, then acts
// on the file system and the tree. Failures show one message and change nothing.
class NameCommands {
 public:
  explicit NameCommands(FrameContext& frame);

  // Command 40014: an empty file in the destination folder; the name must be new.
  void NewFile();
  // Command 40015: a folder in the destination folder; the name must be new.
  void NewFolder();
  // Command 40012: renames the focused item within its folder. The selection's entries
  // of the item and of everything inside it follow. The name it already has changes
  // nothing and shows no message.
  void RenameItem();

 private:
  void CreateNew(bool isFile);

  FrameContext& frame_;
};

}  // namespace ferrolind
