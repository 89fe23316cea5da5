object A: T
  object B: T
    object C: T
      P = {file 'nope.bmp'}
    end
  end
end
