// Placeholder entry point until the application driver lands.
int main() { return 0; }
