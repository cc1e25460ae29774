// Depth only.
precision mediump float;

void main() {}
