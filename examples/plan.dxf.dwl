user=root
machine=vm
time=27 Dec 2026 18:19:31
pid=19835
