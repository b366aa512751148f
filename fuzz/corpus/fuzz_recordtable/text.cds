These are my notes.
Not a table at all.
