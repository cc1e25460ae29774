#pragma once
// Archive writes that belong together: a grant and the flag that says it was paid, a spend and what
// it bought. Made around every grant and spend of the home screen so that the save holds all of
// them or none.
// TODO(meta): becomes the archive's own group of writes once it exists.
namespace game {

class SaveGroup {
 public:
  SaveGroup() {}
  ~SaveGroup() {}
  SaveGroup(const SaveGroup&) = delete;
  SaveGroup& operator=(const SaveGroup&) = delete;
};

}  // namespace game
