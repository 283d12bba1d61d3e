# %cmake, %cmake_build and %cmake_install, as the distributions' CMake macros
# define them, for an rpmbuild whose system has none (Debian's): the
# system's compiler flags (%optflags, %build_ldflags) and install folders,
# a build folder of its own.  Loaded only where %cmake is not defined.
%_vpath_srcdir .
%_vpath_builddir %{_target_platform}
%__cmake_builddir %{_vpath_builddir}
%__cmake /usr/bin/cmake

%cmake \
  CFLAGS="${CFLAGS:-%{optflags}}" ; export CFLAGS ; \
  CXXFLAGS="${CXXFLAGS:-%{optflags}}" ; export CXXFLAGS ; \
  LDFLAGS="${LDFLAGS:-%{?build_ldflags}}" ; export LDFLAGS ; \
  %{__cmake} -S "%{_vpath_srcdir}" -B "%{__cmake_builddir}" \\\
    -DCMAKE_C_FLAGS_RELEASE:STRING="-DNDEBUG" \\\
    -DCMAKE_CXX_FLAGS_RELEASE:STRING="-DNDEBUG" \\\
    -DCMAKE_VERBOSE_MAKEFILE:BOOL=ON \\\
    -DCMAKE_INSTALL_PREFIX:PATH=%{_prefix} \\\
    -DCMAKE_INSTALL_BINDIR:PATH=%{_bindir} \\\
    -DCMAKE_INSTALL_DATAROOTDIR:PATH=%{_datadir} \\\
    -DCMAKE_INSTALL_MANDIR:PATH=%{_mandir} \\\
    -DCMAKE_INSTALL_DOCDIR:PATH=%{_docdir}/%{name}

%cmake_build %{__cmake} --build "%{__cmake_builddir}" %{?_smp_mflags} --verbose

%cmake_install DESTDIR="%{buildroot}" %{__cmake} --install "%{__cmake_builddir}"
