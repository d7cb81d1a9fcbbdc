// Filled in with the tests of its screen.
