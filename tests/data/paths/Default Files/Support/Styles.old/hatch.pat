*SOLID, Solid fill
45, 0,0, 0,.125
