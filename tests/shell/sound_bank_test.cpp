// Arrives with the piece it holds.
