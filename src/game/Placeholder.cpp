namespace game { int placeholder = 0; }
