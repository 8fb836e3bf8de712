# The drawing of the bundled sample games' pictures, in parts: see scripts/make-sample-images.
