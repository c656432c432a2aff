TEST(Voices, Builds) {}
