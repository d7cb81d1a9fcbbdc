// Filled in by the screen that lives here.
